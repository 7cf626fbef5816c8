# The long-text field paints million-character texts quickly only by keeping
# QLineEdit's own scroll position and cursor state, which Qt keeps in private
# classes. Their layout may change in any Qt release, and a program built
# against them runs only with the Qt build it was compiled with, so that part
# is on by default only for the Qt releases whose window tests have passed
# here; elsewhere, or without Qt's private headers, the field is a plain
# QLineEdit, as fast as Qt itself paints it.
set(KELVARA_QT_PRIVATE_VERIFIED 6.4 6.8)

# kelvara_qt_private(target): links target to Qt's private widgets module when
# KELVARA_QT_PRIVATE is on and the headers are usable, and defines
# KELVARA_QT_PRIVATE to 1 or 0 for target (and in KELVARA_UI_PRIVATE_DEFINITIONS
# for ui's tests).
function(kelvara_qt_private target)
  string(REGEX MATCH "^[0-9]+\\.[0-9]+" qt_release "${Qt6_VERSION}")
  if(qt_release IN_LIST KELVARA_QT_PRIVATE_VERIFIED)
    set(verified ON)
  else()
    set(verified OFF)
  endif()
  list(JOIN KELVARA_QT_PRIVATE_VERIFIED " and " verified_releases)
  option(KELVARA_QT_PRIVATE "Paint long texts through Qt's private headers (on for Qt ${verified_releases})"
         ${verified})

  set(usable OFF)
  if(KELVARA_QT_PRIVATE)
    # Qt 6.9 and later define the private targets only when asked for by
    # component; earlier releases define them with the public ones.
    find_package(Qt6 QUIET OPTIONAL_COMPONENTS WidgetsPrivate GuiPrivate)
    # Qt's CMake files name the private targets even where the headers are not
    # installed, and a check that compiled against a missing folder would stop
    # configure, so the folders are looked at first. Qt 6.8 wraps each in a
    # generator expression ($<$<BOOL:...>:folder>), which is taken off here.
    set(headers_there OFF)
    if(TARGET Qt6::WidgetsPrivate)
      set(headers_there ON)
      foreach(module Widgets Gui Core)
        if(TARGET Qt6::${module}Private)
          get_target_property(dirs Qt6::${module}Private INTERFACE_INCLUDE_DIRECTORIES)
          if(NOT dirs)
            set(dirs "")
          endif()
          foreach(dir ${dirs})
            string(REGEX REPLACE "^\\$<.*:([^:>]*)>$" "\\1" dir "${dir}")
            if(dir AND NOT dir MATCHES "\\$<" AND NOT IS_DIRECTORY "${dir}")
              set(headers_there OFF)
            endif()
          endforeach()
        endif()
      endforeach()
    endif()
    if(headers_there)
      include(CheckCXXSourceCompiles)
      set(CMAKE_REQUIRED_LIBRARIES Qt6::WidgetsPrivate)
      set(CMAKE_REQUIRED_FLAGS -fPIC)  # Qt's headers refuse code that is not position-independent
      set(CMAKE_REQUIRED_QUIET ON)
      check_cxx_source_compiles(
        "#include <QtWidgets/private/qlineedit_p.h>
         #include <QtWidgets/private/qwidgetlinecontrol_p.h>
         int main() { return sizeof(QLineEditPrivate) > sizeof(QWidgetLineControl*) ? 0 : 1; }"
        KELVARA_QT_PRIVATE_HEADERS)
      set(usable ${KELVARA_QT_PRIVATE_HEADERS})
    endif()
  endif()

  if(usable)
    target_link_libraries(${target} PRIVATE Qt6::WidgetsPrivate)
    if(verified)
      message(STATUS "Kelvara paints long texts itself, through Qt ${Qt6_VERSION}'s private headers")
    else()
      message(STATUS "Kelvara paints long texts itself, through Qt ${Qt6_VERSION}'s private headers, "
                     "never tested with that Qt (KELVARA_QT_PRIVATE is on)")
    endif()
  elseif(NOT KELVARA_QT_PRIVATE AND verified)
    message(STATUS "Kelvara leaves long texts to QLineEdit's own painting (KELVARA_QT_PRIVATE is off)")
  elseif(NOT KELVARA_QT_PRIVATE)
    message(STATUS "Kelvara leaves long texts to QLineEdit's own painting: its own painting is "
                   "tested with Qt ${verified_releases}, not ${Qt6_VERSION} (-DKELVARA_QT_PRIVATE=ON tries it)")
  else()
    message(STATUS "Kelvara leaves long texts to QLineEdit's own painting: Qt ${Qt6_VERSION}'s private "
                   "widgets headers were not found (qt6-base-private-dev on Debian)")
  endif()
  if(usable)
    set(flag 1)
  else()
    set(flag 0)
  endif()
  target_compile_definitions(${target} PRIVATE KELVARA_QT_PRIVATE=${flag})
  # For the window's tests, which include the same private headers.
  set(KELVARA_UI_PRIVATE_DEFINITIONS KELVARA_QT_PRIVATE=${flag} PARENT_SCOPE)
endfunction()
