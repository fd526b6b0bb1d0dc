# Reading Qt's headers is most of what compiling one of our Qt sources costs (about two thirds of a debug
# build with the sanitizers). The Qt headers most of them include are parsed once, into the header of a
# library that holds nothing else, and every target that uses Qt's widgets reuses it: the flags are the same
# (the sanitizers and -fPIC come from the whole tree and from Qt), and the library defines no macro of its
# own, since the compiler takes a precompiled header only where the macros it was made with are defined.
# A target whose flags differed would be told by -Winvalid-pch, an error with POMMLET_WERROR.
# The header only speeds the build up: each source still includes what it uses, and clang-tidy, which
# scripts/lint runs without it, checks each source on its own.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(POMMLET_QT_PCH_OWNER pommlet_qt_pch)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/QtPch.cpp CONTENT "// The Qt headers' precompiled header only.\n")
add_library(${POMMLET_QT_PCH_OWNER} OBJECT ${PROJECT_BINARY_DIR}/QtPch.cpp)
target_link_libraries(${POMMLET_QT_PCH_OWNER} PRIVATE Qt6::Widgets pommlet_warnings)
target_precompile_headers(${POMMLET_QT_PCH_OWNER} PRIVATE
  <QAbstractButton> <QAccessible> <QAction> <QApplication> <QDialog> <QDir> <QElapsedTimer> <QEvent>
  <QFile> <QFileInfo> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMainWindow> <QMenu> <QMenuBar>
  <QMessageBox> <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QScreen> <QStatusBar> <QString>
  <QStringList> <QTimer> <QWidget> <QWindow>
  <algorithm> <functional> <memory> <string> <vector>)

# Every target of the tree, from the folders down.
function(pommlet_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    pommlet_targets_under(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether a library passes Qt's widgets on to what links it: it is them, or its interface has them.
# (A library that links Qt only privately, as resources do, does not.)
function(pommlet_passes_qt library out)
  set(answer OFF)
  if(library MATCHES "^Qt6::(Widgets|PrintSupport)$")
    set(answer ON)
  elseif(TARGET ${library} AND NOT library MATCHES "::")
    get_target_property(interface ${library} INTERFACE_LINK_LIBRARIES)
    foreach(next IN LISTS interface)
      if(NOT next MATCHES "^\\$<")
        pommlet_passes_qt(${next} answer)
      endif()
      if(answer)
        break()
      endif()
    endforeach()
  endif()
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

# Whether a target compiles against Qt's widgets: what it links passes them on.
function(pommlet_uses_qt target out)
  set(answer OFF)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  foreach(library IN LISTS libraries)
    pommlet_passes_qt(${library} answer)
    if(answer)
      break()
    endif()
  endforeach()
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

pommlet_targets_under(${PROJECT_SOURCE_DIR} all_targets)
foreach(target IN LISTS all_targets)
  get_target_property(type ${target} TYPE)
  if(target STREQUAL POMMLET_QT_PCH_OWNER OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$")
    continue()
  endif()
  pommlet_uses_qt(${target} uses)
  if(uses)
    target_precompile_headers(${target} REUSE_FROM ${POMMLET_QT_PCH_OWNER})
  endif()
endforeach()
