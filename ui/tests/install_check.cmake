# Installs the build into a scratch prefix and checks that a desktop finds the
# program, its menu entry and its icon there.
# Usage: cmake -DBUILD_DIR=... -DPREFIX=... -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/kelvara share/applications/kelvara.desktop
             share/icons/hicolor/16x16/apps/kelvara.png share/icons/hicolor/48x48/apps/kelvara.png
             share/icons/hicolor/256x256/apps/kelvara.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/kelvara.desktop entry)
foreach(line "Exec=kelvara" "Icon=kelvara" "Type=Application")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "installed: program, desktop entry, icons")
