tesk_fuzz(NAME species_file VARIANT game LIBS huntplay_hunt tesk_testsupport_game)
