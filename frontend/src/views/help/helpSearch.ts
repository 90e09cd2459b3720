import type { HelpTopic } from './helpTopics';

/** Lower-cased with accents dropped, so "ä" matches "a"; "ß" stays as it is. */
export function normaliseHelpText(text: string): string {
  return text.toLocaleLowerCase('de-DE').normalize('NFD').replace(/\p{M}/gu, '');
}

function searchableText(topic: HelpTopic): string {
  return normaliseHelpText(
    [topic.category, topic.question, topic.answer, topic.keywords.join(' ')].join(' '),
  );
}

/** The topics that contain the query; all of them when it is blank. */
export function searchHelpTopics(topics: readonly HelpTopic[], query: string): HelpTopic[] {
  const needle = normaliseHelpText(query.trim());
  if (!needle) return [...topics];
  return topics.filter((topic) => searchableText(topic).includes(needle));
}

export interface HelpCategory {
  name: string;
  topics: HelpTopic[];
}

/** The results grouped by category, in order of each category's first result. */
export function groupHelpTopics(results: readonly HelpTopic[]): HelpCategory[] {
  const groups = new Map<string, HelpTopic[]>();
  for (const topic of results) {
    const group = groups.get(topic.category);
    if (group) group.push(topic);
    else groups.set(topic.category, [topic]);
  }
  return [...groups].map(([name, topics]) => ({ name, topics }));
}
