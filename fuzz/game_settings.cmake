tesk_fuzz(NAME game_settings VARIANT game LIBS huntplay_settings)
