tesk_fuzz(NAME mission_file VARIANT game LIBS huntplay_missions tesk_testsupport_game)
