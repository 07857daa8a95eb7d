tesk_fuzz(NAME species_speeds VARIANT game LIBS huntplay_hunt tesk_testsupport_game)
