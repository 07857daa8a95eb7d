tesk_fuzz(NAME area_merge VARIANT editor DEPENDS terrain LIBS quelm_logic)
