# What `cmake --install <build> [--prefix DIR]` puts where:
#   bin/parking                                the program
#   share/parking/                             content/, plus the cut font and the synthesised sounds
#   share/applications/parking.desktop         the desktop entry
#   share/icons/hicolor/128x128/apps/parking.png  the icon (the painter's taxi tile)
# The program looks for share/parking relative to itself, so the prefix can move.
set(parking_share "${CMAKE_INSTALL_DATADIR}/parking")

install(TARGETS parking RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The sound recipes are the generator's input; the clips it made are installed instead.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION "${parking_share}" PATTERN "recipes.json" EXCLUDE)
install(FILES "${CMAKE_BINARY_DIR}/fonts/GameFont.otf" DESTINATION "${parking_share}/fonts")
install(DIRECTORY "${PARKING_SOUNDS_DIR}/" DESTINATION "${parking_share}/sounds" FILES_MATCHING PATTERN "*.wav"
        PATTERN "*.ogg")
install(FILES "${CMAKE_SOURCE_DIR}/apps/parking/parking.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/content/sprites/store/icons/car-taxi.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps" RENAME parking.png)
