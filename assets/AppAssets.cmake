# The app's own pictures, sound and shaders, made by the build into ${CMAKE_BINARY_DIR}/assets/:
# the pictures and the sound by scripts/make-assets, the shaders copied from assets/shaders/.
find_program(QUILLON_CONVERT NAMES convert-im6.q16 convert REQUIRED)
find_program(QUILLON_SOX NAMES sox REQUIRED)
find_program(QUILLON_LAME NAMES lame REQUIRED)

set(QUILLON_APP_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(quillon_make_assets ${PROJECT_SOURCE_DIR}/scripts/make-assets)
set(quillon_app_assets)

foreach(asset IN ITEMS book_close.png loading_background.jpg loading_bar.jpg camera.mp3)
    add_custom_command(
        OUTPUT ${QUILLON_APP_ASSETS_DIR}/${asset}
        COMMAND ${CMAKE_COMMAND} -E env CONVERT=${QUILLON_CONVERT} SOX=${QUILLON_SOX} LAME=${QUILLON_LAME}
                bash ${quillon_make_assets} ${asset} ${QUILLON_APP_ASSETS_DIR}/${asset}
        DEPENDS ${quillon_make_assets}
        COMMENT "Making the app's ${asset}"
        VERBATIM)
    list(APPEND quillon_app_assets ${QUILLON_APP_ASSETS_DIR}/${asset})
endforeach()

foreach(shader IN ITEMS coreshader.vsh splitscreen.fsh)
    add_custom_command(
        OUTPUT ${QUILLON_APP_ASSETS_DIR}/${shader}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/shaders/${shader} ${QUILLON_APP_ASSETS_DIR}/${shader}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/shaders/${shader}
        VERBATIM)
    list(APPEND quillon_app_assets ${QUILLON_APP_ASSETS_DIR}/${shader})
endforeach()

add_custom_target(quillon_app_assets ALL DEPENDS ${quillon_app_assets})
