tesk_fuzz(NAME conversation_script VARIANT game LIBS huntplay_hub_data)
