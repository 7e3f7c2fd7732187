namespace minigame_choose_menu { void register_scene() {} }
