# The installable desktop game: `make package` writes build/washgame_<version>_<arch>.deb.
#
#   /usr/games/washgame                            the game
#   /usr/share/games/washgame/washgame.pak         every resource, hand-written and generated
#   /usr/share/games/washgame/Raw/                 music and sounds (streamed from files)
#   /usr/share/applications/washgame.desktop       menu entry
#   /usr/share/icons/hicolor/NxN/apps/washgame.png icons drawn by the game's icon renderer
#   /usr/share/man/man6/washgame.6.gz              the flags
#   /usr/share/doc/washgame/                       copyright (fonts' licence included), changelog
#
# The game finds the pack from its own executable (ResourceStore::MountDefault), so the package
# runs wherever it is extracted. The pack, icons and man page are part of ALL.

set(_pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(_pkg_out ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_VERSION 0.1.0)
# Who answers for the package: the Maintainer field and the changelog's signature.
set(WASH_PACKAGE_MAINTAINER "Washgame developers <developers@washgame.example.org>"
    CACHE STRING "Maintainer of the Debian package, as Name <mail>")
configure_file(${_pkg_src}/changelog.in ${_pkg_out}/changelog @ONLY)
set(WASH_PACK ${_pkg_out}/washgame.pak)

add_custom_target(washgame_pak ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${WASH_PACK} -DSTAGE=${_pkg_out}/stage
          "-DROOTS=${CMAKE_SOURCE_DIR}/assets/Resources;${CMAKE_BINARY_DIR}/generated/Resources"
          -P ${_pkg_src}/MakePack.cmake
  BYPRODUCTS ${WASH_PACK}
  COMMENT "Packing the resources into washgame.pak"
  VERBATIM)
add_dependencies(washgame_pak content)

set(WASH_ICON_SIZES 48 64 128 256)
set(_icon_model ${CMAKE_BINARY_DIR}/generated/Resources/Prefabs/Level/Duck.glb)
set(_icon_outputs "")
set(_icon_commands "")
foreach(size ${WASH_ICON_SIZES})
  list(APPEND _icon_outputs ${_pkg_out}/icons/${size}/washgame.png)
  list(APPEND _icon_commands COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen
       SDL_AUDIODRIVER=dummy $<TARGET_FILE:iconrender> --size ${size}
       --level-icon ${_icon_model}=${_pkg_out}/icons/${size}/washgame.png)
endforeach()
add_custom_command(
  OUTPUT ${_icon_outputs}
  ${_icon_commands}
  DEPENDS iconrender ${_icon_model}
  COMMENT "Drawing the application icons"
  VERBATIM)

find_program(GZIP_PROGRAM gzip REQUIRED)
# The man page's OPTIONS come from the game itself (its flag table, `washgame --man-page`).
add_custom_command(
  OUTPUT ${_pkg_out}/washgame.6.gz ${_pkg_out}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:washgame> -DTEMPLATE=${_pkg_src}/washgame.6.in
          -DOUT=${_pkg_out}/washgame.6 -P ${_pkg_src}/MakeManPage.cmake
  COMMAND ${GZIP_PROGRAM} -9nkf ${_pkg_out}/washgame.6 ${_pkg_out}/changelog
  DEPENDS washgame ${_pkg_src}/washgame.6.in ${_pkg_src}/MakeManPage.cmake ${_pkg_out}/changelog
  COMMENT "Compressing the man page and changelog"
  VERBATIM)
add_custom_target(package_files ALL DEPENDS ${_icon_outputs} ${_pkg_out}/washgame.6.gz
                                            ${_pkg_out}/changelog.gz washgame_pak)
add_dependencies(package_files content)

install(TARGETS washgame RUNTIME DESTINATION games)
install(FILES ${WASH_PACK} DESTINATION share/games/washgame)
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/Raw/ DESTINATION share/games/washgame/Raw)
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/Raw)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/Raw/ DESTINATION share/games/washgame/Raw)
endif()
install(FILES ${_pkg_src}/washgame.desktop DESTINATION share/applications)
foreach(size ${WASH_ICON_SIZES})
  install(FILES ${_pkg_out}/icons/${size}/washgame.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${_pkg_out}/washgame.6.gz DESTINATION share/man/man6)
install(FILES ${_pkg_src}/copyright ${_pkg_out}/changelog.gz DESTINATION share/doc/washgame)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME washgame)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D washing game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Each level shows a 3D model covered with thousands of small pieces of dirt.\nDrag over the screen: a water gun follows, sprays the model and turns it;\nthe dirt it hits flies off. Coins from won levels buy gun skins.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${WASH_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Directories and files as Debian expects them (no group-writable entries).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
