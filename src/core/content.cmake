# core_content
