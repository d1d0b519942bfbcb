# The libraries the end-to-end tests preload into the program: built with the machine's own build
# (tests/e2e) and with the ARM64 cross build (tests/arm64/programs), so that each program gets its own.
set(E2E_SOURCES ${CMAKE_CURRENT_LIST_DIR})

# Logs, in call order, when the window is shown, the viewports, the frames and the text drawn.
add_library(e2e_call_order_probe MODULE ${E2E_SOURCES}/call_order_probe.cpp)
target_link_libraries(e2e_call_order_probe PRIVATE ${CMAKE_DL_LIBS})

# Counts the close requests the program takes from its queue (window_test.sh).
add_library(e2e_close_count MODULE ${E2E_SOURCES}/close_count.cpp)
target_link_libraries(e2e_close_count PRIVATE X11::X11 ${CMAKE_DL_LIBS})
