tesk_fuzz(NAME gun_info VARIANT game LIBS huntplay_equipment tesk_testsupport_game)
