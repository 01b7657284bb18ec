# The web build (emcmake cmake; scripts/web.sh): kelvoran.js and
# kelvoran.wasm, the shipped data packed in kelvoran.data, and index.html.
set_target_properties(kelvoran PROPERTIES SUFFIX ".js")
# The program ends itself by an exception (ProgramEnd), so they are caught.
# Its old libc++ gets what it lacks from libcxx_compat.h.
target_compile_options(kelvoran_core PUBLIC -sDISABLE_EXCEPTION_CATCHING=0
  "SHELL:-include ${CMAKE_SOURCE_DIR}/web/libcxx_compat.h")
target_link_options(kelvoran PRIVATE
  -sDISABLE_EXCEPTION_CATCHING=0
  # The program's own key waits give the browser its turn by emscripten_sleep.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  # No ports: they would be downloaded, and nothing here needs them.
  -sUSE_SDL=0 -sUSE_ZLIB=0 -sUSE_LIBPNG=0
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -lidbfs.js
  --pre-js ${CMAKE_SOURCE_DIR}/web/page.js
  --preload-file ${CMAKE_SOURCE_DIR}/data@/data)
file(GLOB WEB_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET kelvoran APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/page.js ${WEB_DATA_FILES})
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
