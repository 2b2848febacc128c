// Where the chat is kept: read once when the view mounts (the plug-in state
// first, else the chat file beside the set) and saved 400 ms after the last
// change, never while a turn runs, so a half-finished turn is never stored.
import { useEffect, useRef, useState } from 'react';
import { loadChatText, saveChatText } from './chatStore.js';
import { chatFileName } from './projectFiles.js';
import { chatToMarkdown } from './chatMarkdown.js';
import { readSavedChat, trimChat } from './savedChat.js';

const SAVE_DELAY_MS = 400;

async function loadChat(files, chatFile) {
  const text = await loadChatText().catch(() => '');
  if (text !== '') return readSavedChat(text);
  const location = await files.locate().catch(() => null);
  if (!location?.folder) return undefined;
  const stored = await files.read(chatFileName(files, location, chatFile, 'json')).catch(() => null);
  return typeof stored === 'string' ? readSavedChat(stored) : undefined;
}

// Save failures are silent: the next change saves again.
async function saveChat(files, name, chatFile, chat) {
  const json = chat.messages.length > 0 ? trimChat({ v: 1, ...chat }) : '';
  await saveChatText(json).catch(() => {});
  if (chat.messages.length === 0) return;
  const location = await files.locate().catch(() => null);
  if (!location?.folder) return;
  await files.write(chatFileName(files, location, chatFile, 'json'), json).catch(() => false);
  await files.write(chatFileName(files, location, chatFile, 'md'), chatToMarkdown(name, location.name, chat.messages))
    .catch(() => false);
}

export function useChatStorage({ demo, name, chatFile, files, chat, busy, restore }) {
  const [loaded, setLoaded] = useState(false);
  const restoreRef = useRef(restore);
  restoreRef.current = restore;

  useEffect(() => {
    if (demo) return undefined;
    let mounted = true;
    loadChat(files, chatFile)
      .then((saved) => { if (mounted && saved) restoreRef.current(saved); }, () => {})
      .finally(() => { if (mounted) setLoaded(true); });
    return () => { mounted = false; };
  }, []); // read once, when the view mounts

  const { messages, history, cards, cardNotes } = chat;
  useEffect(() => {
    if (!loaded || demo || busy) return undefined;
    const timer = setTimeout(() => saveChat(files, name, chatFile, { messages, history, cards, cardNotes }), SAVE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [loaded, demo, busy, messages, history, cards, cardNotes, files, name, chatFile]);

  return loaded;
}
