tesk_fuzz(NAME trivia_file VARIANT game LIBS huntplay_hunt tesk_testsupport_game)
