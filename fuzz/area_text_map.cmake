tesk_fuzz(NAME area_text_map VARIANT editor DEPENDS terrain)
