tesk_fuzz(NAME tile_group_file VARIANT editor LIBS quelm_logic)
