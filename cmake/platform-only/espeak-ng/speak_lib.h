// Stands in front of the real header for every target outside src/platform.
#error "Only src/platform may include espeak-ng/speak_lib.h: go through the platform's own interface"
