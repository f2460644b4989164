# The three built-in fonts: Debian's free fonts, copied into the app's assets under the names books use.
# Each file keeps its own format inside whatever its new name says.
set(quillon_fonts_dir ${CMAKE_BINARY_DIR}/assets)
set(quillon_font_sources
    "Andika-Bold.ttf|truetype/andika|Wobbleton Bold.ttf"
    "LeagueSpartan-Bold.otf|opentype/league-spartan|Impact.ttf"
    "ComicNeue-Bold.otf|opentype/comic-neue|Marker Felt.ttf")
foreach(entry IN LISTS quillon_font_sources)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 file)
    list(GET parts 1 folder)
    list(GET parts 2 name)
    string(MAKE_C_IDENTIFIER "${file}" variable)
    find_file(QUILLON_FONT_${variable} ${file}
        PATHS /usr/share/fonts /usr/local/share/fonts
        PATH_SUFFIXES ${folder} truetype opentype
        NO_DEFAULT_PATH)
    if(NOT QUILLON_FONT_${variable})
        message(FATAL_ERROR "The font ${file} is missing: scripts/setup installs the packages that hold it")
    endif()
    configure_file(${QUILLON_FONT_${variable}} "${quillon_fonts_dir}/${name}" COPYONLY)
endforeach()
