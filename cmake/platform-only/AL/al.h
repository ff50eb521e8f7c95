// Stands in front of the real header for every target outside src/platform.
#error "Only src/platform may include AL/al.h: go through the platform's own interface"
