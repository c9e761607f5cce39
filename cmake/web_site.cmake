# The browser build's program and the site around it. The program is glasstubes.js with its
# .wasm and the .data pack (levels and font); tools/web/make_site.py adds the page, the
# manifest, the icons and the service worker that caches every file of this build.
set(GT_WEB_ICONS "" CACHE PATH "Folder with icon-192.png and icon-512.png, drawn by the desktop build")
set(GT_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH "The interface font packed into the browser build")
set(GT_WEB_PAGE ${CMAKE_SOURCE_DIR}/packaging/web)

# A `$` in a CMake flag is eaten on its way to the linker: these go through a response file.
file(WRITE ${CMAKE_BINARY_DIR}/web_link.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

set_target_properties(glasstubes PROPERTIES SUFFIX ".js")
target_link_options(glasstubes PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/Level@/assets/Level"
  # The plot of the level curve is for maintainers.
  "SHELL:--exclude-file *.png"
  "SHELL:--preload-file ${GT_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf"
  "SHELL:--pre-js ${GT_WEB_PAGE}/pre.js"
  "@${CMAKE_BINARY_DIR}/web_link.rsp"
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[_main,_gt_state,_gt_type_text,_gt_take_worst_turn_ms,_gt_wake]"
  "-sEXPORTED_RUNTIME_METHODS=[UTF8ToString,ccall]")
set_property(TARGET glasstubes APPEND PROPERTY LINK_DEPENDS ${GT_WEB_PAGE}/pre.js)

add_custom_target(gt_site ALL
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/make_site.py
          --program $<TARGET_FILE:glasstubes> --page ${GT_WEB_PAGE} --icons ${GT_WEB_ICONS}
          --out ${CMAKE_BINARY_DIR}/site
  DEPENDS glasstubes
  COMMENT "Making the site in ${CMAKE_BINARY_DIR}/site")
