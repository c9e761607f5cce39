// The image reader the screenshot test decodes its PNG with.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
