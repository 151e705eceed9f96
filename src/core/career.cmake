# core_career
