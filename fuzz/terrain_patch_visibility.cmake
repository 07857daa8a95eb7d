tesk_fuzz(NAME terrain_patch_visibility VARIANT editor DEPENDS terrain)
