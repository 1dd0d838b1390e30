# Builds the JUCE modules once, as two static libraries:
#  corvel_juce_core  juce_core and juce_events, with an include folder that holds only those two modules, so that
#                    code linking it alone (the model) cannot include a GUI header;
#  corvel_juce_gui   the display modules on top of it.
# Both are compiled with the same settings, so the two halves agree on every JUCE configuration macro.
#
# JUCE_USE_XSHM=1: a window's backing image is a shared-memory segment the X server reads in place, not an ordinary
# image whose pixels are converted and copied over the display connection on every repaint. The analyser repaints a
# large area 20 times a second, and with shared memory that copy is gone. The framework then paints into 32-bit
# images, which it clears where it repaints. Where the server offers no shared memory the framework falls back to
# ordinary images.

set(CORVEL_JUCE_SETTINGS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_USE_XSHM=1
    JUCE_USE_XRENDER=0
    JUCE_USE_XINERAMA=1
    JUCE_USE_XCURSOR=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_DARK_SPLASH_SCREEN=1
    JUCE_CHECK_MEMORY_LEAKS=0
    JUCE_PROJECT_VERSION="${PROJECT_VERSION}"
    JUCE_APPLICATION_NAME_STRING="Corvel Edit"
    JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}"
    $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
    $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)

set(_corvel_juce_core_include "${CMAKE_BINARY_DIR}/juce-core-include")
file(MAKE_DIRECTORY "${_corvel_juce_core_include}")
foreach(_module IN ITEMS juce_core juce_events)
    if(NOT EXISTS "${_corvel_juce_core_include}/${_module}")
        file(CREATE_LINK "${JUCE_MODULES_DIR}/${_module}" "${_corvel_juce_core_include}/${_module}" SYMBOLIC)
    endif()
endforeach()

add_library(corvel_juce_core STATIC
    "${JUCE_MODULES_DIR}/juce_core/juce_core.cpp"
    "${JUCE_MODULES_DIR}/juce_events/juce_events.cpp")
target_include_directories(corvel_juce_core SYSTEM PUBLIC "${_corvel_juce_core_include}")
target_compile_definitions(corvel_juce_core PUBLIC ${CORVEL_JUCE_SETTINGS}
    JUCE_MODULE_AVAILABLE_juce_core=1
    JUCE_MODULE_AVAILABLE_juce_events=1)
target_link_libraries(corvel_juce_core PUBLIC Threads::Threads ${CMAKE_DL_LIBS} rt z)
target_compile_options(corvel_juce_core PRIVATE -w)

if(CORVEL_BUILD_APP)
    add_library(corvel_juce_gui STATIC
        "${JUCE_MODULES_DIR}/juce_data_structures/juce_data_structures.cpp"
        "${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp"
        "${JUCE_MODULES_DIR}/juce_gui_basics/juce_gui_basics.cpp"
        "${JUCE_MODULES_DIR}/juce_gui_extra/juce_gui_extra.cpp")
    target_include_directories(corvel_juce_gui SYSTEM PUBLIC "${JUCE_MODULES_DIR}")
    target_compile_definitions(corvel_juce_gui PUBLIC
        JUCE_MODULE_AVAILABLE_juce_data_structures=1
        JUCE_MODULE_AVAILABLE_juce_graphics=1
        JUCE_MODULE_AVAILABLE_juce_gui_basics=1
        JUCE_MODULE_AVAILABLE_juce_gui_extra=1)
    # Debian's JUCE decodes images with the system's libpng and libjpeg.
    target_link_libraries(corvel_juce_gui PUBLIC corvel_juce_core
        PRIVATE juce::pkgconfig_juce_graphics_LINUX_DEPS juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_compile_options(corvel_juce_gui PRIVATE -w)
endif()
