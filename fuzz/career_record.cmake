tesk_fuzz(NAME career_record VARIANT game LIBS huntplay_hunt)
