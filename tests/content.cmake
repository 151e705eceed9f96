# tests of core_content
