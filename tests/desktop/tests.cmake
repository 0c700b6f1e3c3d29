# Auto-type: the service against small stand-in helpers, the real helper's
# refusals, and end-to-end typing into a real window under Xvfb + openbox.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(X11 REQUIRED)

quarnel_add_test(NAME tst_auto_type_service SOURCES desktop/tst_auto_type_service.cpp NEEDS wm)

quarnel_add_test(NAME tst_autotype_helper SOURCES desktop/tst_autotype_helper.cpp NEEDS wm)
add_dependencies(tst_autotype_helper autotype)
target_compile_definitions(tst_autotype_helper PRIVATE AUTOTYPE_DIR="$<TARGET_FILE_DIR:autotype>")

quarnel_add_test(NAME tst_auto_type_e2e
  SOURCES desktop/tst_auto_type_e2e.cpp desktop/keyboard_layout_probe.cpp desktop/keyboard_layout_probe.h
  NEEDS wm
  LIBS Qt6::Widgets X11::X11)
add_dependencies(tst_auto_type_e2e autotype)
target_compile_definitions(tst_auto_type_e2e PRIVATE AUTOTYPE_DIR="$<TARGET_FILE_DIR:autotype>")
