// tinygltf's implementation for the browser build (on the desktop Debian's libtinygltf holds it).
// stb_image's and stb_image_write's implementations live in StbImplementations.c.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
