// Stands in front of the real header for every target outside src/platform.
#error "Only src/platform may include SDL_opengl.h: go through the platform's own interface"
