# `cmake --install`. The game finds its archives from where the program lies, so the installed tree can be moved.

install(TARGETS valuvio DESTINATION bin)
foreach(suffix IN ITEMS "" _1 _2)
    install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/VLVOOnline${suffix}.zip DESTINATION share/valuvio)
endforeach()
install(FILES packaging/valuvio.desktop DESTINATION share/applications)
install(FILES packaging/valuvio.svg DESTINATION share/icons/hicolor/scalable/apps)
# The release that the metainfo tells of is the project's version; its date is written with it by hand.
configure_file(packaging/org.corvane.valuvio.metainfo.xml.in org.corvane.valuvio.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/org.corvane.valuvio.metainfo.xml DESTINATION share/metainfo)
