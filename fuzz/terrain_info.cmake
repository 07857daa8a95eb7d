tesk_fuzz(NAME terrain_info VARIANT game LIBS huntplay_hunt tesk_testsupport_game)
