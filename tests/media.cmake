# tests of the media layer
