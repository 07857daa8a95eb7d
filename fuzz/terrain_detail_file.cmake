tesk_fuzz(NAME terrain_detail_file VARIANT editor DEPENDS terrain)
