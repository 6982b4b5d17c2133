# Data service, object pools and audio controller (included from core/CMakeLists.txt).
target_sources(velkaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/data_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pools_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_buttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prefs_pools_audio_components.cpp)
target_link_libraries(velkaro_core
  PUBLIC engine_audio engine_tween engine_prefs_module nlohmann_json::nlohmann_json
  PRIVATE fmt::fmt)
