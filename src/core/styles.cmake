# core_styles
