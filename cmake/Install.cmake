# `cmake --install`. The game finds its archives from where the program lies, so the installed tree can be moved.

install(TARGETS valuvio DESTINATION bin)
foreach(suffix IN ITEMS "" _1 _2)
    install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/VLVOOnline${suffix}.zip DESTINATION share/valuvio)
endforeach()
install(FILES packaging/valuvio.desktop DESTINATION share/applications)
install(FILES packaging/valuvio.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES packaging/org.corvane.valuvio.metainfo.xml DESTINATION share/metainfo)
