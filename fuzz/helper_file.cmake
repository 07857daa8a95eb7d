tesk_fuzz(NAME helper_file VARIANT game LIBS huntplay_hunt tesk_testsupport_game)
