# Writes one generated template (.prefab) for a generated model; run by the content build:
#   cmake -DKIND=<Level|Gun|Show|Dirt|SkinView> -DNAME=<model name> -DOUT=<file> -P WritePrefab.cmake
#
#   Level     the level model "Prefabs/Level/<NAME>": mesh, renderer and a mesh collider on the
#             layer "LevelObj", which the water gun's rays and the authoring tool's grid hit
#   Gun       a gun skin "Prefabs/Gun/<NAME>": mesh and renderer only (the gun is never hit)
#   Show      "Prefabs/Show/<NAME>" (the lucky box): mesh and renderer
#   Dirt      "Prefabs/Dirt/<NAME>": mesh and renderer; the washing world turns it into the
#             template of every dirt piece
#   SkinView  "Prefabs/SkinViewObj": the off-screen preview stage (camera first, then the slots
#             "Gun" and "Box"); NAME is not used
foreach(var KIND OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WritePrefab.cmake needs -D${var}=...")
  endif()
endforeach()

set(_mesh_components "
    {\"type\": \"MeshFilter\", \"properties\": {\"mesh\": \"Prefabs/${KIND}/${NAME}\"}},
    {\"type\": \"MeshRenderer\"}")

if(KIND STREQUAL "Level")
  set(_text "{
  \"name\": \"${NAME}\",
  \"layer\": \"LevelObj\",
  \"components\": [${_mesh_components},
    {\"type\": \"MeshCollider\"}
  ]
}
")
elseif(KIND STREQUAL "Gun" OR KIND STREQUAL "Show" OR KIND STREQUAL "Dirt")
  set(_text "{
  \"name\": \"${NAME}\",
  \"components\": [${_mesh_components}
  ]
}
")
elseif(KIND STREQUAL "SkinView")
  # The camera looks at the slots' origin from the gun's right-hand side, so a gun (muzzle
  # towards -Z) points to the right of the picture; the gun slot turns once every 10 s so the
  # shop shows the skin all round; the box slot is turned so the chest's front (+Z) faces the
  # camera. The background is clear: the picture sits on the screen's own backdrop. The stage
  # is on the layer "SkinView" (slot models take it when adopted) and the camera sees only that
  # layer; views stand 100 units apart, so a short far plane keeps each camera to its own stage.
  # The camera's texture is replaced by the view's own when the view is set up; it is here so
  # that a bare clone never draws into the window.
  set(_text "{
  \"name\": \"SkinViewObj\",
  \"layer\": \"SkinView\",
  \"children\": [
    {
      \"name\": \"Camera\",
      \"layer\": \"SkinView\",
      \"transform\": {\"position\": [1.9, 0.51, 0], \"rotation\": [-15, 90, 0]},
      \"components\": [
        {\"type\": \"Camera\", \"enabled\": false, \"properties\": {
          \"clearFlags\": \"SolidColor\", \"backgroundColor\": [0, 0, 0, 0],
          \"cullingMask\": [\"SkinView\"],
          \"fieldOfView\": 30, \"near\": 0.1, \"far\": 10,
          \"renderTexture\": {\"width\": 512, \"height\": 512, \"depth\": 16}}}
      ]
    },
    {\"name\": \"Gun\", \"layer\": \"SkinView\", \"components\": [
      {\"type\": \"Animator\", \"properties\": {\"controller\": {\"defaultState\": \"turn\",
        \"states\": [{\"name\": \"turn\", \"loop\": true, \"clip\": {\"tracks\": [
          {\"path\": \"\", \"property\": \"euler\",
           \"keys\": [[0, 0, 0, 0], [10, 0, 360, 0]]}]}}]}}}
    ]},
    {\"name\": \"Box\", \"layer\": \"SkinView\", \"transform\": {\"rotation\": [0, 70, 0]}}
  ]
}
")
else()
  message(FATAL_ERROR "WritePrefab.cmake: unknown KIND \"${KIND}\"")
endif()

file(WRITE "${OUT}" "${_text}")
