tesk_fuzz(NAME user_data VARIANT game LIBS huntplay_scores)
