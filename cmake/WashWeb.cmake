# The browser build of the game (`make web`, emcmake): washgame.js and washgame.wasm (without
# threads) or washgame-mt.js/.wasm/.worker.js (pthreads, for a cross-origin isolated page), the
# resource pack (washgame.data with its loader washgame-data.js, emscripten's file packager) and
# the page (index.html, shell.js), all in WASH_WEB_SITE.
#
# The pack is made from the desktop build's generated resources and the hand-written ones
# (WASH_NATIVE_BUILD), mounted below /pack; the page points the resource store there through
# WASH_GENERATED_DIR and WASH_ASSETS_DIR.
set(WASH_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder the browser build's files land in")
set(WASH_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH "Desktop build holding the generated content")
option(WASH_WEB_SITE_FILES "Also make the resource pack and copy the page" ON)

set(_exe_name washgame)
if(WASH_WEB_THREADS)
  set(_exe_name washgame-mt)
endif()
set_target_properties(washgame PROPERTIES OUTPUT_NAME ${_exe_name} SUFFIX ".js"
                                          RUNTIME_OUTPUT_DIRECTORY ${WASH_WEB_SITE})
target_link_options(washgame PRIVATE
  # WebGL 2 is the renderer's OpenGL ES 3.0.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sTOTAL_STACK=8388608
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','IDBFS','addRunDependency','removeRunDependency','callMain','ccall']"
  # JS helpers SDL's browser code needs (platform/web/WebLibrary.js).
  --js-library ${CMAKE_SOURCE_DIR}/src/engine/platform/web/WebLibrary.js
  -fexceptions)
if(WASH_WEB_THREADS)
  # Web workers are made before main starts (a thread asked for later would wait for the page to
  # make one): the job pool's workers (the page sets WASH_JOB_WORKERS to the same count) and
  # two more for the audio loader and a spare.
  target_link_options(washgame PRIVATE
    "-sPTHREAD_POOL_SIZE=Math.min(8,navigator.hardwareConcurrency||4)+2"
    # Growing shared memory slows the JS side's views of it a little; the game's heap grows once
    # or twice at a level's start, so that cost is taken for a smaller first allocation.
    -Wno-pthreads-mem-growth)
endif()

if(NOT WASH_WEB_SITE_FILES)
  return()
endif()

# The washing world's motion and release jobs per piece on one worker (bench/washing), run in the
# browser by jobs-per-piece.html beside the game; the browser test reads its lines.
wash_program(jobs-per-piece SOURCES ${CMAKE_SOURCE_DIR}/bench/washing/JobsPerPiece.cpp
             LIBS wash::washing)
set_target_properties(jobs-per-piece PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WASH_WEB_SITE})
target_link_options(jobs-per-piece PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
                    -sEXIT_RUNTIME=1 -fexceptions)

set(_page ${CMAKE_SOURCE_DIR}/src/engine/platform/web/page)
set(_pack_inputs "")
set(_pack_args "")
foreach(pair "${WASH_NATIVE_BUILD}/generated/Resources@/pack/generated/Resources"
             "${WASH_NATIVE_BUILD}/generated/Raw@/pack/generated/Raw"
             "${CMAKE_SOURCE_DIR}/assets/Resources@/pack/assets/Resources"
             "${CMAKE_SOURCE_DIR}/assets/Raw@/pack/assets/Raw")
  string(REPLACE "@" ";" _parts "${pair}")
  list(GET _parts 0 _dir)
  if(IS_DIRECTORY ${_dir})
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${_dir}/*)
    list(APPEND _pack_inputs ${_files})
    list(APPEND _pack_args --preload ${pair})
  endif()
endforeach()
if(NOT EXISTS ${WASH_NATIVE_BUILD}/generated/Resources)
  message(FATAL_ERROR "${WASH_NATIVE_BUILD}/generated/Resources is missing: build the desktop content first (make build)")
endif()
find_program(WASH_FILE_PACKAGER file_packager.py PATHS /usr/share/emscripten/tools REQUIRED)
add_custom_command(
  OUTPUT ${WASH_WEB_SITE}/washgame.data ${WASH_WEB_SITE}/washgame-data.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WASH_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          python3 ${WASH_FILE_PACKAGER} ${WASH_WEB_SITE}/washgame.data ${_pack_args}
          --js-output=${WASH_WEB_SITE}/washgame-data.js --no-node
  DEPENDS ${_pack_inputs}
  COMMENT "Packing the resources into washgame.data"
  VERBATIM)
add_custom_target(web_pack ALL DEPENDS ${WASH_WEB_SITE}/washgame.data)
foreach(f index.html shell.js shell.css jobs-per-piece.html)
  configure_file(${_page}/${f} ${WASH_WEB_SITE}/${f} COPYONLY)
endforeach()
