# tests of media_scan
