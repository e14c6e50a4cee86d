// The desktop links Debian's compiled glTF reader and image reader and
// writer; the browser build compiles the same code from their headers here.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
// The glTF header brings in both image headers.
#include <tiny_gltf.h>
