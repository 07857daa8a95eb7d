tesk_fuzz(NAME hunter_speeds VARIANT game LIBS huntplay_hunt tesk_testsupport_game)
