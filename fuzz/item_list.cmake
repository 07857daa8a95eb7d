tesk_fuzz(NAME item_list VARIANT game LIBS huntplay_hub_data tesk_testsupport_game)
