tesk_fuzz(NAME help_file VARIANT game LIBS huntplay_hub_data tesk_testsupport_game)
