tesk_fuzz(NAME ammo_info VARIANT game LIBS huntplay_equipment tesk_testsupport_game)
