tesk_fuzz(NAME area_file VARIANT editor DEPENDS terrain)
